#pragma once
// The record the editing tool shows when it is started without a host.
namespace dummyPlug {
// Fills record 1 of VeldraMain::ScratchRecords with the built-in sample file.
void gsbLoadDummy();
}  // namespace dummyPlug
