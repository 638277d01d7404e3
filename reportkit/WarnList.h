#pragma once
// The warning list that the editing tool and the new-file wizard collect before they write a
// file (one problem a line, each ending in CR LF), and the check of one numeric entry box that
// both tools run on their number fields. Display-free: dlgWarn (reportkit/dlgWarn.h) shows it.
#include <array>
#include <string>
#include <vector>

class WarnList {
 public:
  // Appends the text and CR LF.
  void Add(const std::string& text);
  void Clear();
  // True while no line has been added since the last Clear.
  bool Clean() const { return text_.empty(); }
  // The list as the dialog shows it.
  const std::string& Text() const { return text_; }
  // The lines without their CR LF, in the order they were added.
  std::vector<std::string> Lines() const;

 private:
  std::string text_;
};

// Rule bits of gsbCheckField.
enum CheckFieldFlags : int {
  CheckPositive = 1,   // the value must be greater than 0
  CheckWhole = 2,      // the value must be a whole number that a 16-bit count can hold
  CheckOrMinusOne = 4  // with CheckPositive: the text "-1" is accepted as well
};

// Checks one entry box's text against the rule bits and adds at most two lines, each the label
// followed by " is empty.", " is not a number.", " must be positve or -1",
// " must be greater than zero." or " must be a whole number (1, 2, 3...)" (the last can follow
// one of the two before). decimalPoint is the separator the box's text uses (the desktop
// locale's); a "." is read as well.
void gsbCheckField(WarnList& list, const std::string& value, const std::string& label, int flags,
                   char decimalPoint = '.');

// The five lamp boxes that the editor's General tab and the wizard's first page both hold, in this
// order: number of lamps, lumens per lamp, candela multiplier, ballast factor, input watts.
using LampFieldTexts = std::array<std::string, 5>;
// Checks the lamp boxes with gsbCheckField, each under the label its tool gives it: the number of
// lamps a positive whole count, the lumens per lamp positive or -1, the other three positive.
void gsbCheckLampFields(WarnList& list, const LampFieldTexts& texts, const LampFieldTexts& labels,
                        char decimalPoint);

// The text of a box in the number form the checks read: the locale's separator becomes ".".
std::string gfnPointText(const std::string& text, char decimalPoint);
