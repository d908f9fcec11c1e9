pragma Singleton
import QtQuick

// Durations of the application's animations, in milliseconds.
QtObject {
    // Colour changes of a new design or theme.
    readonly property int theme: 200
    // A dialog's veil and frame coming in.
    readonly property int dialog: 200
    // A page route fading or sliding in.
    readonly property int page: 300
    // The progress overlay fading in.
    readonly property int progress: 500
}
