#pragma once
// Message names are interned to small integers when types register, so a send is one hash lookup per
// component and never a chain of string comparisons.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

using MessageId = uint32_t;

namespace Messages {
MessageId Intern(std::string_view name);
// The id of a name, or 0 when no type has ever registered or sent it.
MessageId Lookup(std::string_view name);
const std::string& Name(MessageId id);
}  // namespace Messages

}  // namespace engine
