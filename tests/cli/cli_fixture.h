#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/cli/run_cards.h"
#include "tests/support/headless.h"
#include "text/ansi_text.h"

namespace vardelo {

using test::Outcome;

// The codec key of a settings file that names none.
inline const AnsiText kDeliveredKey = ansi("§5");

// Runs the built vardelo-cards, or another program, in a home of the test's own: its
// settings folder, and files of its own beside it.
class CliTest : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return home_.root() + "/" + name; }

  Outcome run(std::vector<std::string> args, const std::string& input = "") {
    return test::runCards(home_.root(), std::move(args), input);
  }

  Outcome runProgram(const std::string& program, std::vector<std::string> args,
                     const std::string& input = "") {
    return test::runProgram(program, home_.root(), std::move(args), input);
  }

  std::string confPath() const { return home_.settingsFolder() + "/vardelo.conf"; }

  test::TemporaryHome home_;
};

}  // namespace vardelo
