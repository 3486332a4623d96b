#pragma once

// The long-lived forms created once at start (report layouts, the navigation chart),
// after the main window and before the login.
void createStartForms();
