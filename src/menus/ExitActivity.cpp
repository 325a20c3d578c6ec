/*
 * Quits the application through one shared instance, created on first use.
 */
#include "menus/ExitActivity.h"

#include "engine/app/Application.h"

ExitActivity* ExitActivity::Instance() {
    static ExitActivity instance;
    return &instance;
}

void ExitActivity::AN_Exit() { engine::Application::Quit(); }
