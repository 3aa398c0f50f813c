#pragma once

#include <csignal>
#include <iosfwd>
#include <string>
#include <vector>

// The whole of tbsim: reads the options, creates or checks the files and plays the steps.
// Step lines go to `out`, errors to `err`; `stop` becomes non-zero when the user interrupts,
// and the run ends after the step in hand. Answers the exit code.
[[nodiscard]] int RunSimulation(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                                std::ostream& err, const volatile std::sig_atomic_t& stop);
