#pragma once
// The red-packet client's messages: a reply body kept whole under the type it was sent with,
// the locked queue the replies wait in for the game, and the growable byte stream the request
// bodies are built through. The size constants frame nothing; they are the service's.
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace RedPacket {

using Bytes = std::vector<std::uint8_t>;

class Message {
public:
    static constexpr int MsgTypeLen = 2;
    static constexpr int MsgSizeLen = 2;
    static constexpr int MinMsgLen = 4;
    static constexpr int MaxMsgLen = 32768;
    static constexpr const char* DefaultEncoding = "UTF-8";

    Message() = default;
    Message(std::string type, Bytes payload) : Type(std::move(type)), Payload(std::move(payload)) {}

    std::string Type;
    Bytes Payload;
    // Nothing sets the length field.
    int Length() const { return mLength; }

private:
    int mLength = 0;
};

// First in, first out, under its own lock.
class MessageBuffer {
public:
    void Enqueue(Message message);
    bool HasMessage() const;
    // The oldest message; none when the queue is empty.
    std::optional<Message> Dequeue();

private:
    mutable std::mutex _lock;
    std::deque<Message> messageQueue;
};

class ByteBuffer {
public:
    explicit ByteBuffer(std::size_t capacity = 0) { leftRecvMsgBuf.reserve(capacity); }
    // Writes all of `bytes` at the position, growing the stream as needed.
    void Put(const Bytes& bytes);
    // Reads up to the size of `bytes` from the position; the count read.
    std::size_t Get(Bytes& bytes);
    void Rewind() { _position = 0; }
    std::size_t Position() const { return _position; }
    std::size_t Length() const { return leftRecvMsgBuf.size(); }

private:
    Bytes leftRecvMsgBuf;
    std::size_t _position = 0;
};

}  // namespace RedPacket
