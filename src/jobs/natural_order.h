// The order in which file names and paths are listed: the natural order that file
// managers show, where "img2" comes before "img10".
#pragma once

#include <string_view>

namespace tarnwell::jobs {

// True when `a` comes before `b` in natural order. Both are compared from the left:
// - A run of decimal digits is one number, compared with a number at the same place
//   by its value ("img2" before "img10"), at any length and without overflow.
//   A number comes where the digit "0" would among other characters.
// - ASCII letters compare without regard to case ("Img2" before "img3"), as lower
//   case: "_" comes before every letter.
// - "/" comes before every other character, so full paths sort folder by folder:
//   "a/b" (in folder "a") before "a-b" and before "a b".
// - Every other byte compares by its value. For UTF-8 that is the order of code
//   points; letters beyond ASCII keep their case ("É" and "é" differ).
// - A name that is the start of the other comes first ("img" before "img1").
// Names that are still alike ("img7" and "img007", "A.gif" and "a.gif") are
// ordered by their bytes, so two different names never compare equal and every
// sort gives the same result on every run. This is a strict total order, fit
// for std::sort and for sorted containers.
bool NaturalLess(std::string_view a, std::string_view b);

}  // namespace tarnwell::jobs
