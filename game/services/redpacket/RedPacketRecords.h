#pragma once
// The red-packet service's reply records. Nothing in the game decodes them yet.
#include <cstdint>
#include <string>

#include "game/services/redpacket/RedPacketMessage.h"

namespace RedPacket {

struct GCBase {
    Message message;
    void SetMessage(const Bytes&) {}
};
struct GCRedPackInfo {
    bool redPackExist = false;
    std::int32_t redPackTotal = 0;
    std::string id;
    std::int32_t redPackMoney = 0;
};
struct GCRedPackRand {
    bool redPackExist = false;
    std::int32_t redPackMoney = 0, redPackTotal = 0;
};
struct GCRedPackGain {
    bool redPackExist = false, success = false;
    std::int32_t amount = 0, redPackTotal = 0;
};
struct GCRedPackDraw {
    bool success = false;
    std::int32_t amount = 0;
    std::string orderId;
    std::int32_t redPackTotal = 0;
};
struct GCRedPackDrawRecord {
    bool recordExist = false, completed = false;
    std::int32_t amount = 0;
    std::string orderId;
    std::int64_t createTime = 0;
};
struct GCRedPackMoneyOutLimit {
    std::int32_t operateResult = 0;
};
struct GCRedPackMoneyOrder {
    std::int32_t orderState = 0;
    bool recordExist = false;
};
struct GCIpRegion {
    bool usaIp = false;
};

}  // namespace RedPacket
