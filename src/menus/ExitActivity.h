#pragma once

// The app's quitting side (on Android, the activity that finishes the app).
class ExitActivity {
public:
    static ExitActivity* Instance();
    // Ends the app.
    void AN_Exit();
};
