#pragma once
// Numbers in the programs' files always use '.' as the decimal point, whatever locale the desktop
// toolkit has set for the process. Scanning and formatting routines switch the calling thread to the
// C locale for their duration.

#include <locale.h>
#include <clocale>

class CLocaleScope {
public:
    CLocaleScope() : previous_(uselocale(CLocale())) {}
    ~CLocaleScope() { uselocale(previous_); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    static locale_t CLocale() {
        static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
        return c ? c : LC_GLOBAL_LOCALE;
    }
    locale_t previous_;
};
