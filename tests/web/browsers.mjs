// Debian's own browsers, headless, driven by puppeteer-core: Chromium over
// its DevTools protocol, Firefox ESR over WebDriver BiDi. Nothing is
// downloaded.
import puppeteer from 'puppeteer-core';

export const browsers = {
    chromium: {
        browser: 'chrome',
        executablePath: '/usr/bin/chromium',
        // As root (as CI runs) Chromium's sandbox cannot start; anyone else
        // keeps it.
        args: process.getuid?.() === 0 ? ['--no-sandbox'] : [],
    },
    firefox: {
        browser: 'firefox',
        executablePath: '/usr/bin/firefox-esr',
        protocol: 'webDriverBiDi',
    },
};

// What each is launched with to follow a system set to the dark colour
// scheme.
export const darkScheme = {
    chromium: { args: [...browsers.chromium.args, '--force-dark-mode'] },
    firefox: { extraPrefsFirefox: { 'layout.css.prefers-color-scheme.content-override': 0 } },
};

// A page test that waits for what never comes fails after three minutes,
// naming itself, and the tests after it go on.
export const timeout = 180_000;

export function launch(name, options = {}) {
    return puppeteer.launch({ headless: true, ...browsers[name], ...options });
}

// A new page, closed when the test ends, however it ends.
export async function pageForTest(t, browser) {
    const page = await browser.newPage();
    t.after(() => page.close().catch(() => {}));
    return page;
}
