#pragma once

// How a request failed, for the caller that decides what to show (the request layer itself
// shows nothing).
enum class RequestFailureKind {
    // No HTTP answer (connection, time-out) or an answer that could not be read.
    Network,
    // An HTTP error response other than 401.
    HttpStatus,
    // An HTTP 401: the token was refused even after its renewal.
    Unauthorized,
    // An error of the request's own handling (a mapper or handler that failed), or a bare text.
    Internal,
    // The user cancelled the request's progress overlay.
    Cancelled,
};
