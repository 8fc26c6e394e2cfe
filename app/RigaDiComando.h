#pragma once
// The command line: reports and CSV of a month, a year or all years written
// straight from the archive, with no window, no lock and no change to the
// archive, for scripts and for people who print every month.
#include <iosfwd>
#include <string>
#include <vector>

namespace tempix {

// True when the arguments (without the program's name) ask for the command
// line rather than the windows: any option of its own is enough.
bool ComandoRichiesto(const std::vector<std::string>& argomenti);

// Runs the command; returns the exit status (0 success, 1 failure, 2 a
// command line that cannot be understood). Messages go to `errori`, the CSV
// written to standard output goes to `uscita`.
int EseguiComando(const std::vector<std::string>& argomenti, std::ostream& uscita, std::ostream& errori);

// The text of --help.
std::string TestoAiuto();

} // namespace tempix
