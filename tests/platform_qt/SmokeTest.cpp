/*
 * Passes as soon as the Qt test program compiles, links and starts.
 */
#include "support/QtTestApplication.h"
#include "platform/qt/Dialog.h"
TEST(Smoke, Builds) { SUCCEED(); }
