#pragma once
// The texts a label was painted with, in order, each run of one text once: what a user saw of a
// label that a long task updates while it lets no other message of its window run.
#include <QEvent>
#include <QLabel>
#include <QObject>
#include <QString>
#include <vector>

struct PaintedTexts : QObject {
  explicit PaintedTexts(QLabel* label) : label_(label) { label->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint && (texts.empty() || texts.back() != label_->text())) texts.push_back(label_->text());
    return false;
  }
  QLabel* label_;
  std::vector<QString> texts;
};
