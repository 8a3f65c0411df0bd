/*
 * Turns the test resources' path into its Windows form.
 */
#include "testing/window_test.h"

#include <standin/kernel32.h>

std::string WindowTest::MFC_TEST_RESOURCES_WINDOWS_PATH() {
    return standin::ToWindowsPath(MFC_TEST_RESOURCES);
}
