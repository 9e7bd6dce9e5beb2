import { testApp } from './app.mjs';
import { testDelivery } from './delivery.mjs';
import { testPage } from './page.mjs';

testPage('firefox');
testApp('firefox');
testDelivery('firefox');
