#pragma once

#include <string_view>

namespace vardelo::info_label {

// The labels of the lines under which an imported contact's general information keeps what
// has no field of its own, the same whichever file it came from.
inline constexpr std::string_view kOrganization = "مؤسسة: ";
inline constexpr std::string_view kTitle = "وظيفة: ";
inline constexpr std::string_view kBirthday = "تاريخ الميلاد: ";
inline constexpr std::string_view kAnniversary = "ذكرى: ";
inline constexpr std::string_view kNickname = "لقب: ";
inline constexpr std::string_view kMobile = "جوال: ";
inline constexpr std::string_view kPhone = "هاتف: ";
inline constexpr std::string_view kFax = "فاكس: ";
inline constexpr std::string_view kEmail = "بريد: ";
inline constexpr std::string_view kWeb = "موقع: ";
inline constexpr std::string_view kAddress = "عنوان: ";

}  // namespace vardelo::info_label
