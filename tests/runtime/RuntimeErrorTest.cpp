// The failure form the handlers show: a run-time error keeps its number and text; any other
// exception (a store failure, an allocation) shows "Path/File access error"'s number with its text.
// A catch-all handler takes its error through gsbCaughtError.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "runtime/RuntimeError.h"

TEST(FailureForm, NamesTheStepTheNumberAndTheText) {
  EXPECT_EQ(rt::diedInSubText("Main", rt::RuntimeError(rt::errDivisionByZero)),
            "died in sub Main. reason: #11 Msg:Division by zero");
  EXPECT_EQ(rt::diedInSubText("msbLoadReport", std::runtime_error("database disk image is malformed")),
            "died in sub msbLoadReport. reason: #75 Msg:database disk image is malformed");
  const std::bad_alloc outOfMemory;
  EXPECT_EQ(rt::errorNumberOf(outOfMemory), rt::errPathFileAccess);
  EXPECT_EQ(rt::errorTextOf(outOfMemory), outOfMemory.what());
}

// A handler that catches everything takes a run-time error's number and text and memory that ran
// out as error 7; anything else still reaches the caller.
TEST(CaughtError, TakesRunTimeErrorsAndOutOfMemoryAndPassesTheRestOn) {
  auto caught = [](auto thrown, int& number, std::string& description) {
    try {
      throw thrown;
    } catch (...) {
      rt::gsbCaughtError(number, description);
    }
  };
  int number = 0;
  std::string description;
  caught(rt::RuntimeError(rt::errDivisionByZero), number, description);
  EXPECT_EQ(number, 11);
  EXPECT_EQ(description, "Division by zero");
  caught(std::bad_alloc(), number, description);
  EXPECT_EQ(number, rt::errOutOfMemory);
  EXPECT_EQ(description, rt::errorDescription(rt::errOutOfMemory));
  EXPECT_THROW(caught(std::runtime_error("store failed"), number, description), std::runtime_error);
}
