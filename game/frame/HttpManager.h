#pragma once
// The service hub's HTTP manager. This build keeps its logs on the device: the log upload the
// boot asks for sends nothing and leaves the log files where they are.
class HttpManager {
public:
    void UploadLogFiles() {}
};
