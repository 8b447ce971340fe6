// The Windows host suite's tests (host_tests.cpp, fault_tests.cpp), each run
// by name by the harness (host.cpp).
#pragma once

#include "host.h"

namespace bcx::host {

void testTables(Library& lib);
void testFloatingPointModes(Library& lib);
void testDoubleResults(Library& lib);
void testDecimalCommaLocale(Library& lib);
void testLongDivision(Library& lib);
void testThreads(Library& lib);
void testReload(Library& lib);
void testEntryPoint(Library& lib);
void testVersionResource(Library& lib);
void testFaults(Library& lib);
void testFlippingPage(Library& lib);
#if defined(_WIN64)
void testForeignException(Library& lib);
#endif

}  // namespace bcx::host
