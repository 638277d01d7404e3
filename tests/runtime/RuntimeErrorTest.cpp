// The failure form the handlers show: a run-time error keeps its number and text; any other
// exception (a store failure, an allocation) shows "Path/File access error"'s number with its text.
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
