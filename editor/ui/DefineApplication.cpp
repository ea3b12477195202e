/*
 * Keeps the window state in a function-local static, built on the first call.
 */
#include "editor/ui/DefineApplication.h"

DefineApplication& TheDefineApplication() {
    static DefineApplication application;
    return application;
}
