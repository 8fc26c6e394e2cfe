#pragma once
// Tells the window registry how every window is made. The program's start
// calls it once; so do the tests before they open a window.
namespace tempix {

void CollegaFinestre();

} // namespace tempix
