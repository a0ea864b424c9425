#pragma once
// The module service a command may be given; it declares nothing.
class IGSService {
public:
    virtual ~IGSService() = default;
};

// The one service the modules are given.
class GSService : public IGSService {};
