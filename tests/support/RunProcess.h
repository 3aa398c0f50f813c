#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

struct TProcessResult {
    int ExitCode = -1;
    std::string Output;
    std::string Errors;
};

// Runs a program with exactly the given environment ("NAME=value" entries), `input` as its
// whole standard input, and returns its exit code and what it wrote to standard output and
// to standard error.
TProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                          const std::vector<std::string>& environment, const std::string& input = {});

// Starts `count` copies of a program, standard output discarded, that all begin at the
// same moment; WaitProcess answers each one's exit code.
std::vector<pid_t> StartTogether(int count, const std::string& program, std::vector<std::string> args,
                                 std::vector<std::string> environment);
int WaitProcess(pid_t pid);

// The texts as the null-ended pointer array that exec takes; they must outlive it.
std::vector<char*> ExecPointers(std::vector<std::string>& texts);
