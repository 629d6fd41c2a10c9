/*
 * Provides one shared pool limited to a single thread, so its tasks never overlap.
 */
#include "pdf_pool.h"

namespace ostrel::pdf {

QThreadPool *pool()
{
    static QThreadPool einziger;
    static const bool eingerichtet = [] {
        einziger.setMaxThreadCount(1);
        return true;
    }();
    (void)eingerichtet;
    return &einziger;
}

} // namespace ostrel::pdf
