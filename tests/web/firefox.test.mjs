import { testApp } from './app.mjs';
import { testDelivery } from './delivery.mjs';
import { testLoad } from './load.mjs';
import { testPage } from './page.mjs';
import { testScreen } from './screen.mjs';

testPage('firefox');
testApp('firefox');
testDelivery('firefox');
testLoad('firefox');
testScreen('firefox');
