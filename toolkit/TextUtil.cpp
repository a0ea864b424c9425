/*
 * Formats into one shared buffer that is reused between calls, and hands the caller a copy.
 */
#include "toolkit/TextUtil.h"

namespace Halvex {

std::string TextUtil::Format(const char* format, Args args) {
    if (!format) return {};
    if (s_Buffer.capacity() < 1024) s_Buffer.reserve(1024);
    // Also drops whatever a call that threw left behind.
    s_Buffer.clear();
    engine::CompositeFormat::AppendFormat(s_Buffer, format, args);
    return s_Buffer;
}

}  // namespace Halvex
