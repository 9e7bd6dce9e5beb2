import { testPage } from './page.mjs';

testPage('chromium');
