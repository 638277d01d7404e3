#pragma once
// Records every message box of the core (rt::MsgBox) while it lives; each answers OK.
#include <string>
#include <vector>

#include "runtime/MessageHook.h"

struct MsgBoxLog {
  struct Shown {
    std::string prompt;
    int style = 0;
    std::string title;
  };
  std::vector<Shown> shown;
  MsgBoxLog() {
    rt::SetMsgBoxHook([this](const std::string& prompt, int style, const std::string& title) {
      shown.push_back({prompt, style, title});
      return int(rt::vbOK);
    });
  }
  ~MsgBoxLog() { rt::SetMsgBoxHook(nullptr); }
  MsgBoxLog(const MsgBoxLog&) = delete;
  MsgBoxLog& operator=(const MsgBoxLog&) = delete;
};
