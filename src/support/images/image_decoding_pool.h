#pragma once

class QThreadPool;

// The threads that read picture files and decode them. They are kept apart from Qt's global
// pool, which the raster paint engine uses to scale and convert large images while it draws a
// frame: pictures decoding there made the frame wait for a free thread. One core is left to the
// UI thread (one thread on two cores).
class ImageDecodingPool {
public:
    static QThreadPool &instance();
};
