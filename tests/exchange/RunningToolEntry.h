#pragma once
// An entry of the host's table of running tools, made by a test or benchmark without starting a
// process (pid 0: none runs, or the id of one that stands for the tool); returns its index.
#include <string>

#include "exchange/ToolFrame.h"

inline int addRunningToolEntry(const std::string& tool, const std::string& key, long long pid = 0) {
  auto& t = ToolFrame::RunningTools;
  const int a = t.Count() + 1;
  t.ToolName.ReDimPreserve(a);
  t.InstanceKey.ReDimPreserve(a);
  t.ProcessHandle.ReDimPreserve(a);
  t.ProcessId.ReDimPreserve(a);
  t.ToolName(a) = tool;
  t.InstanceKey(a) = key;
  t.ProcessHandle(a) = pid;
  t.ProcessId(a) = pid;
  return a;
}
