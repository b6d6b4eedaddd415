#pragma once

#include <unicode/locid.h>

namespace kelo::testing {

// Sets ICU's default locale for the guard's lifetime, so tests do not depend on LANG.
class LocaleGuard {
public:
    explicit LocaleGuard(const char* name) : saved_(icu::Locale::getDefault()) { set(name); }
    ~LocaleGuard() { set(saved_.getName()); }
    LocaleGuard(const LocaleGuard&) = delete;
    LocaleGuard& operator=(const LocaleGuard&) = delete;

private:
    static void set(const char* name) {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale(name), status);
    }
    icu::Locale saved_;
};

} // namespace kelo::testing
