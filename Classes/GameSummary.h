// One line that tells two games apart: score, stage, fish, best score and every cell of the board.
#pragma once
#include <string>

// "score S stage T fish F best H board <100 digits>" (columns from the left, rows from the bottom;
// 0 an empty cell), or "no game" with the fish and best score when none is in progress.
std::string summariseGame();
