#pragma once

// The game's side of its web page (page/index.html, page/pre.js): what the page is told and asked.
namespace platform::web {

// Sizes the game's window to the page's canvas now and whenever the page is resized; the game draws
// in it with its kept proportions (bars where the page's shape differs).
void FitCanvasToPage();

// A run with a length is over: the page puts its report on window.tarnwayReport.
void RunEnded();

} // namespace platform::web
