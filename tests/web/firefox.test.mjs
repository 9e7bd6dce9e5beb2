import { testApp } from './app.mjs';
import { testPage } from './page.mjs';

testPage('firefox');
testApp('firefox');
(await import('./screen.mjs')).testScreen('firefox');
