import { testApp } from './app.mjs';
import { testDelivery } from './delivery.mjs';
import { testLoad } from './load.mjs';
import { testPage } from './page.mjs';
import { testScreen } from './screen.mjs';

testPage('chromium');
testApp('chromium');
testDelivery('chromium');
testLoad('chromium');
testScreen('chromium');
