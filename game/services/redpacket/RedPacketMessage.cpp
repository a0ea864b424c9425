#include "game/services/redpacket/RedPacketMessage.h"

#include <algorithm>

namespace RedPacket {

void MessageBuffer::Enqueue(Message message) {
    std::lock_guard lock(_lock);
    messageQueue.push_back(std::move(message));
}

bool MessageBuffer::HasMessage() const {
    std::lock_guard lock(_lock);
    return !messageQueue.empty();
}

std::optional<Message> MessageBuffer::Dequeue() {
    std::lock_guard lock(_lock);
    if (messageQueue.empty()) return std::nullopt;
    Message oldest = std::move(messageQueue.front());
    messageQueue.pop_front();
    return oldest;
}

void ByteBuffer::Put(const Bytes& bytes) {
    if (_position + bytes.size() > leftRecvMsgBuf.size()) leftRecvMsgBuf.resize(_position + bytes.size());
    std::copy(bytes.begin(), bytes.end(), leftRecvMsgBuf.begin() + static_cast<std::ptrdiff_t>(_position));
    _position += bytes.size();
}

std::size_t ByteBuffer::Get(Bytes& bytes) {
    const std::size_t n = std::min(bytes.size(), leftRecvMsgBuf.size() - _position);
    std::copy_n(leftRecvMsgBuf.begin() + static_cast<std::ptrdiff_t>(_position), n, bytes.begin());
    _position += n;
    return n;
}

}  // namespace RedPacket
