/*
 * Builds the text of floats, doubles, exceptions and engine objects for the inline Append
 * overloads, which Join calls for each part.
 */
#include "game/core/TextForm.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/Object.h"
#include "game/core/CompositeFormat.h"

namespace TextForm {
std::string Float(float v) { return *CompositeFormat::FormatValue(FormatArg(v), ""); }
std::string Double(double v) { return *CompositeFormat::FormatValue(FormatArg(v), ""); }

std::string Exception(const std::exception& e) {
    // For a polymorphic type typeid yields the thrown class, not std::exception.
    const char* mangled = typeid(e).name();
    int status = 0;
    // __cxa_demangle allocates the buffer with malloc, so free must release it.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string type = status == 0 && demangled ? demangled.get() : mangled;
    std::string out;
    for (std::size_t i = 0; i < type.size(); ++i) {
        // Turns "std::bad_alloc" into "std.bad_alloc"; at the last character compare sees just one
        // character.
        if (type.compare(i, 2, "::") == 0) {
            out.push_back('.');
            ++i;
        } else {
            out.push_back(type[i]);
        }
    }
    out.append(": ");
    out.append(e.what());
    return out;
}

void Append(std::string& out, const engine::Object* o) {
    if (o && o->IsAlive()) out.append(o->Name());
}

}  // namespace TextForm
