#pragma once

#include "card/card.h"

namespace vardelo {

// The texts of a card as the window's messages name them.
inline constexpr const char* kCardTextNames[kCardTextCount] = {
    "الإسم",  "معلومات عامة",        "الهاتف الجوال",       "الهاتف الثابت 1", "الهاتف الثابت 2",
    "الفاكس", "البريد الإلكتروني 1", "البريد الإلكتروني 2", "موقع الإنترنت",   "العنوان"};

}  // namespace vardelo
