#pragma once

// Every deadline of a test comes from here. The deadlines in the tests are
// what a quiet machine needs with room to spare; on a loaded machine, or in
// the sanitized build, everything takes several times longer, and a test
// that ran out of its wait would say nothing about the code. The factor is
// LUMIVANTA_TEST_TIME_SCALE, which tests/time-scale sets from the machine's
// load for every test (and raises for the sanitized build); run by hand
// without it, a test waits the plain deadlines.
//
// The build includes this header ahead of every test source, so that the
// QTRY_* checks, with their own or with Qt's default deadline, scale too.

#include <QtTest/qtestcase.h>

#include <QtGlobal>

namespace TestTime {

// The factor every deadline is multiplied by: at least 1.
inline double scale()
{
    static const double factor = [] {
        bool ok = false;
        const double value = qEnvironmentVariable("LUMIVANTA_TEST_TIME_SCALE").toDouble(&ok);
        return ok && value > 1 ? value : 1.0;
    }();
    return factor;
}

// A deadline of quietMs milliseconds on a quiet machine, on this one.
inline int ms(int quietMs)
{
    return int(quietMs * scale());
}

} // namespace TestTime

#ifdef QTRY_IMPL
#undef QTRY_IMPL
#define QTRY_IMPL(expr, timeout) \
    const int qt_test_timeoutValue = TestTime::ms(timeout); \
    const int qt_test_step = qt_test_timeoutValue < 350 ? qt_test_timeoutValue / 7 + 1 : 50; \
    { QTRY_LOOP_IMPL((expr), qt_test_timeoutValue, qt_test_step); } \
    QTRY_TIMEOUT_DEBUG_IMPL((expr), qt_test_timeoutValue, qt_test_step)
#endif
