#pragma once

#include <QtGlobal>

#include <gtest/gtest.h>

#ifdef Q_OS_WIN
#define SKIP_UNLESS_LOCALE_FROM_ENVIRONMENT() GTEST_SKIP() << "Windows takes the locale from the user's settings"
#else
#define SKIP_UNLESS_LOCALE_FROM_ENVIRONMENT() static_cast<void>(0)
#endif

// Dates are read under the locale the environment names at the moment of reading. This sets LC_ALL
// (or, given "", clears LC_ALL and LANG, as cron does) for its lifetime, then puts back the
// Japanese user the GUI tests run as. Windows takes the locale from the user's settings instead:
// a test of it skips there (SKIP_UNLESS_LOCALE_FROM_ENVIRONMENT).
class DateEnvironment {
public:
    explicit DateEnvironment(const char* lcAll) {
        if (*lcAll) {
            qputenv("LC_ALL", lcAll);
        } else {
            qunsetenv("LC_ALL");
            qunsetenv("LANG");
        }
    }
    ~DateEnvironment() {
        qputenv("LC_ALL", "ja_JP.UTF-8");
        qputenv("LANG", "ja_JP.UTF-8");
    }
    DateEnvironment(const DateEnvironment&) = delete;
    DateEnvironment& operator=(const DateEnvironment&) = delete;
};
