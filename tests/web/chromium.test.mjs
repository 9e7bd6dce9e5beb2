import { testApp } from './app.mjs';
import { testPage } from './page.mjs';

testPage('chromium');
testApp('chromium');
(await import('./screen.mjs')).testScreen('chromium');
