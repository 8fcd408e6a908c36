import { createApp } from 'vue';
import { createPinia } from 'pinia';
import App from './App.vue';
import { markPlatform } from './frame/platform';
import './style.css';

markPlatform(document.documentElement, navigator.userAgent);
createApp(App).use(createPinia()).mount('#app');
