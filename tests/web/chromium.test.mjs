import { testApp } from './app.mjs';
import { testDelivery } from './delivery.mjs';
import { testPage } from './page.mjs';

testPage('chromium');
testApp('chromium');
testDelivery('chromium');
