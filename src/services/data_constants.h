#pragma once

/// Process-wide flags of the advert flow; both start false.
struct DataConstants {
    /// The next return from the background must not show an app-open advert: the app went there
    /// for a full-screen advert of our own.
    static inline bool skipNextAppOpenAd = false;
    /// The start-up app-open advert has been requested in this process.
    static inline bool isAppOpenAdOnStartDisplayed = false;
};
