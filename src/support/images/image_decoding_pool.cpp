/*
 * Creates the pool on the first call and sizes it once, even when several threads call together.
 */
#include "support/images/image_decoding_pool.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>

QThreadPool &ImageDecodingPool::instance()
{
    static QThreadPool pool;
    static const bool configured = [] {
        pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
        return true;
    }();
    Q_UNUSED(configured);
    return pool;
}
