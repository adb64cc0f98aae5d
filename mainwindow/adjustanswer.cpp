#include "mainwindow/adjustanswer.h"

#include "core/drawing/dimensions.h"
#include "core/modulestate.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/numbers.h"

namespace bym {

float RackRowAnswer(int clickedIndex, std::string_view clickedTag) {
  if (clickedIndex == 0) return -1;
  return plat::CSng(plat::Val(clickedTag));
}

WidthAnswer ReadWidthAnswer(std::string_view typed) {
  WidthAnswer answer;
  if (plat::Trim(typed).empty()) return answer;
  if (!IsDimensionText("DIM", typed)) {
    answer.refusal = ActiveMetric ? "Please enter the new depth in metres, for example 3.100."
                                  : "Please enter the new depth in feet and inches, for example 10' 6\".";
    return answer;
  }
  const float metres = ParseDimension("DIM", typed);
  if (metres < 0 && metres != kAdjustNoWidth) {
    answer.refusal = "The depth cannot be less than 0.";
    return answer;
  }
  answer.measurement = metres;
  return answer;
}

}  // namespace bym
