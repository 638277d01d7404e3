#pragma once
// Test programs that show a browser delete their application before the process ends, so that
// the browser engine stops its graphics thread while the graphics libraries are still loaded
// (otherwise the exit can crash).
#include <gtest/gtest.h>

#include <QCoreApplication>

class WebEngineTeardown : public ::testing::Environment {
 public:
  void TearDown() override { delete QCoreApplication::instance(); }
};

inline ::testing::Environment* const kWebEngineTeardown = ::testing::AddGlobalTestEnvironment(new WebEngineTeardown);
