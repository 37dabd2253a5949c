#include "cli/usage.h"

#include "cli/prompt.h"
#include "platform/console.h"

namespace {

// Code 249 of the PC character set, the small centred dot, as UTF-8 (U+2219).
#define BULLET "\xE2\x88\x99"

constexpr int k_pause_prompt_length = 28;

// The summary in the order it is written; the null entry is the pause for a key.
constexpr const char* k_usage_pieces[] = {
    "Usage: plottex [option(s)] input_file [ [option(s)] input_file ] ...",
    "\nOptions summary - consult documentation for additional detailed information",
    "\n         |  indicates related switches, one or the other is used",
    "\n        < > indicates other data required with this option",
    "\n         /  delimits allowable choices for an item",
    "\n  (defaults are used if no alternative option(s) is specified)",
    "\n  -h = review Help      -? = review this usage data AND review help",
    "\n  -i|q = for non-fatal error(s) only | i=Ignore and continue | q=Quit",
    "\n         processing and exit program (DEFAULT)",
    "\n  -3|2 = process | 3=3-D points (x,y,z) | 2=2-D points (x,y) (DEFAULT)",
    "\n  -p|n|b<fn_block> = the script file will | p=create a Polyline from the",
    "\n         coordinates (DEFAULT) | n=insert Nodes (points) only at each coord.",
    "\n         | b=insert the drawing Block \"fn_block\" at each coordinate",
    "\n  -g|x<dap> = script file | g=Given \".scr\" extension (DEFAULT) | x=eXtension",
    "\n         changed to \".dap\"",
    "\n  -s<x#/y#/z#> = Scale only the x/y/z axis values by the number #",
    "\n  -sa<x/y/z> = Scale Automatically all axes values by the largest value of",
    "\n         axis x/y/z  (i.e. scale to fit)",
    "\n  -su<#> = Scale Uniformly all axes values by the number #",
    "\n\nPress any key to continue...",
    nullptr,
    // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): the bullet is part of each line
    "\n " BULLET " if options are used, list on command line in same order as tabulated above",
    "\n " BULLET " input_file(s) may include full path specifications and/or wildcard symbols",
    "\n " BULLET " output_file(s) will have the same prefix as input_file(s), but extension",
    "\n        will be \".scr\" unless specified otherwise with -x option",
    "\n\n",
};

#undef BULLET

}  // namespace

void show_usage() {
  for (const char* piece : k_usage_pieces) {
    if (piece) {
      console_out(piece);
      continue;
    }
    // Esc means nothing here; an extended key's second code is consumed with it.
    read_prompt_key();
    erase_prompt(k_pause_prompt_length);
  }
}
